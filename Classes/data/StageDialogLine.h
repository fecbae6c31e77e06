#pragma once

#include <string>

// One story line of a stage, shown in a text box before play.
struct StageDialogLine {
    std::string text;
    // The text box kind; it names the box's layout file.
    std::string speaker;
    // The picture shown in the box.
    std::string image;
};
