#pragma once
// The texts a component shows, as one collaborator: a message file's label
// in the language in use, plain or as rich text.
//
// `NoTexts()` looks nothing up (each label shows as it stands), the choice
// of a component before its services are installed; `RecordingTexts`
// answers from a table it is given (else "<file>.<label>") and keeps each
// label asked, for tests.
//
// Main thread only. No call calls back.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/text/MsFileType.h"

namespace tavor {

class Texts {
public:
    virtual ~Texts() = default;

    // The text of `label`; a missing label gives what the text service
    // shows for it, never an error.
    virtual std::string Text(MS_FILE_TYPE file, std::string_view label) const = 0;
    // The same as rich text with its sizes absolute for `fontSize`; the
    // file by its name ("Popup_Shop").
    virtual std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const = 0;

    std::string RichText(MS_FILE_TYPE file, std::string_view label, int fontSize) const {
        return RichText(MsFileTypeName(file), label, fontSize);
    }
};

// Each label as it stands, plain or rich.
Texts& NoTexts();

class RecordingTexts final : public Texts {
public:
    using Texts::RichText;
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override;
    std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const override;

    // "<file>.<label>" -> text.
    std::map<std::string, std::string, std::less<>> table;
    // "<file>.<label>" of each text asked, in order.
    mutable std::vector<std::string> asked;
};

}  // namespace tavor
