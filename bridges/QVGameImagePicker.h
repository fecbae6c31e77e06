#pragma once

#include <string>

// Listener of the image picker: the file the chosen picture was written to.
class QVGameImagePickerHandler {
public:
    virtual void onQVGameImagePickerResult(std::string path) = 0;

protected:
    // A listener that goes while it is the picker's is taken out, so a late
    // answer finds nobody instead of a destroyed object.
    ~QVGameImagePickerHandler();
};

// The image picker of the maker's Java library
// ("kr/co/quenvale/QVGameImagePicker"): the player chooses a picture and Java
// writes it to the given file. One listener, the latest pick's: a second pick
// before the first answer takes that answer too.
class QVGameImagePicker {
public:
    static QVGameImagePicker* sharedInstance();
    virtual ~QVGameImagePicker();

    // The listener is kept (not owned) before Java is asked, even when the
    // call then fails. The option's meaning is Java's; 0 without one.
    void pickImageToFile(QVGameImagePickerHandler* handler, std::string path, int option);
    void pickImageToFile(QVGameImagePickerHandler* handler, std::string path);

    QVGameImagePickerHandler* getHandler() const { return mHandler; }

private:
    friend class QVGameImagePickerHandler;
    QVGameImagePicker() = default;
    static QVGameImagePicker* existing();

    QVGameImagePickerHandler* mHandler = nullptr;
};
