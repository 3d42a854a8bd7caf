#pragma once
// Roles that hand each call to a fixture's function: texts answered by a
// rule of the test's, message boxes written in the fixture's own log format.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "roles/Boxes.h"
#include "roles/Texts.h"

namespace tavor::test {

class TextsByRule final : public Texts {
public:
    using Rule = std::function<std::string(MS_FILE_TYPE file, std::string_view label)>;
    explicit TextsByRule(Rule rule) : _rule(std::move(rule)) {}

    using Texts::RichText;
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override { return _rule(file, label); }
    // Rich labels as they stand.
    std::string RichText(std::string_view, std::string_view label, int) const override { return std::string(label); }

private:
    Rule _rule;
};

// Message boxes go to the fixture's function; an error box fails the test.
class MessageBoxesTo final : public Boxes {
public:
    using OnMessage = std::function<void(const PopupMsgBox::Args& box, Closed onClosed)>;
    explicit MessageBoxesTo(OnMessage onMessage) : _onMessage(std::move(onMessage)) {}

    using Boxes::OpenErrorBox;
    using Boxes::OpenMessageBox;
    void OpenErrorBox(const Error& error, Closed) override {
        ADD_FAILURE() << "unexpected error box " << error.Code();
    }
    void OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) override {
        _onMessage(box, std::move(onClosed));
    }

private:
    OnMessage _onMessage;
};

}  // namespace tavor::test
