#include "board/game/MissionCountLogicValidator.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace tavor {

double MissionCountLogicValidator::Now() {
    return _clock ? _clock() : engine::Engine::Instance().time().time();
}

void MissionCountLogicValidator::SetClock(std::function<double()> clock) { _clock = std::move(clock); }

void MissionCountLogicValidator::ResetForTests() {
    _id = 0;
    _missionCheckEventList.clear();
    _eventListShouldBeRemoved.clear();
    _clock = nullptr;
}

std::uint64_t MissionCountLogicValidator::InsertNewEvent(float lifeTime) {
    const std::uint64_t id = _id++;
    bool inserted = false;
    if (_freeIdNodes.empty()) {
        inserted = _missionCheckEventList.insert(id).second;
    } else {
        auto node = std::move(_freeIdNodes.back());
        _freeIdNodes.pop_back();
        node.value() = id;
        inserted = _missionCheckEventList.insert(std::move(node)).inserted;
    }
    if (!inserted) {
        throw std::logic_error("Duplicated mission check event id: " + std::to_string(id));
    }
    float deadline = static_cast<float>(Now() + lifeTime + VALIDATION_BUFFER);
    while (_eventListShouldBeRemoved.count(deadline) != 0) {
        // Far along the clock 0.01 s is below a float's step: take the next one.
        const float raised = deadline + 0.01f;
        deadline = raised > deadline ? raised : std::nextafter(deadline, HUGE_VALF);
    }
    if (_freeDeadlineNodes.empty()) {
        _eventListShouldBeRemoved.emplace(deadline, id);
    } else {
        auto node = std::move(_freeDeadlineNodes.back());
        _freeDeadlineNodes.pop_back();
        node.key() = deadline;
        node.mapped() = id;
        _eventListShouldBeRemoved.insert(std::move(node));
    }
    return id;
}

void MissionCountLogicValidator::RemoveEvent(std::uint64_t id) {
    auto node = _missionCheckEventList.extract(id);
    if (!node) throw std::logic_error("Not exist mission check event id: " + std::to_string(id));
    KeepNode(_freeIdNodes, std::move(node));
}

void MissionCountLogicValidator::CheckOnce() {
    if (_eventListShouldBeRemoved.empty()) return;
    const auto first = _eventListShouldBeRemoved.begin();
    if (!(Now() > first->first)) return;
    const std::uint64_t id = first->second;
    KeepNode(_freeDeadlineNodes, _eventListShouldBeRemoved.extract(first));
    if (_missionCheckEventList.count(id) == 0) return;
    _eventListShouldBeRemoved.clear();
    throw std::logic_error("Mission trail animation has not been finished");
}

}  // namespace tavor
