#pragma once

#include <typeinfo>

// The touch-priority counter of a popup class: it starts at -99999 and each
// popup shown lowers it by 10 and takes the new value, so a popup opened later
// sits above those of its class opened before, even after they closed.
//
// Every class keeps a counter of its own. A popup opened while one of another
// class with a lower number is still open therefore lies under that popup's
// dimmed layer; should a screen stack popups of two classes that way, make
// counterFor() answer one counter for every class.
class DialogTouchPriority {
public:
    static constexpr int kFirst = -99999;
    static constexpr int kStep = 10;

    template <typename Popup>
    static DialogTouchPriority& of() {
        return counterFor(typeid(Popup));
    }

    // Lowers the counter by a step and answers the new value.
    int lower() { return mValue -= kStep; }
    int value() const { return mValue; }

private:
    static DialogTouchPriority& counterFor(const std::type_info& popupClass);

    int mValue = kFirst;
};
