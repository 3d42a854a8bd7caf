#pragma once
// Small helpers shared by the rules tests.
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rules/logic/PuxGameLogic.h"

namespace tavor::test {

// Colour shorthands of the board tests.
inline constexpr auto R = proto::COLOR_TYPE_RED;
inline constexpr auto B = proto::COLOR_TYPE_BLUE;

// The records of one type that the board holds now, in the order they were added.
template <class T>
std::vector<std::shared_ptr<T>> RecordsOf(const PuxGameLogic& logic) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& r : logic.updateResult.resultList) {
        if (auto t = std::dynamic_pointer_cast<T>(r)) out.push_back(t);
    }
    return out;
}

// A block of `logic` at `main` that is in no grid yet.
inline BlockPtr MakeBlock(PuxGameLogic& logic, proto::BlockType type, Point main,
                          proto::RotationType rot = proto::ROTATION_TYPE_0,
                          proto::ColorType c1 = proto::COLOR_TYPE_RED, proto::ColorType c2 = proto::COLOR_TYPE_BLUE) {
    auto b = std::make_shared<PuxGameBlock>();
    b->Init(logic);
    b->blockData.blockType = type;
    b->blockData.rotType = rot;
    b->blockData.colorType1 = c1;
    b->blockData.colorType2 = c2;
    b->SetCell(main);
    return b;
}

// Name generator for parameterised suites whose cases carry a `name`: the
// test name is the case name with every character but letters and digits
// turned into '_' ("row of three" -> row_of_three), so names stay short and
// do not change between runs. Each case type also gets a PrintTo that prints
// its name, so the listed parameter is not the case's raw bytes.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.name;
        for (auto& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    }
};

}  // namespace tavor::test
