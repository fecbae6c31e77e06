/*
 * Asks Java to let the player pick an image and passes the resulting path to the listener of the
 * latest pick. The listener is kept by plain pointer, so its destructor removes it from the
 * picker.
 */
#include "QVGameImagePicker.h"

#include <utility>

#include "JavaClass.h"

namespace {

constexpr JavaClass kImagePicker("kr/co/quenvale/QVGameImagePicker", "QVGameImagePicker");

QVGameImagePicker* g_instance = nullptr;

void QVGIPickImageToFile(const std::string& path, int option) {
    kImagePicker.method("pickImageToFile", "(Ljava/lang/String;I)V").callVoid(path.c_str(), option);
}

}  // namespace

QVGameImagePickerHandler::~QVGameImagePickerHandler() {
    QVGameImagePicker* picker = QVGameImagePicker::existing();
    // Only its own registration is cleared; if a later pick has set another listener, that one
    // stays.
    if (picker && picker->mHandler == this) picker->mHandler = nullptr;
}

QVGameImagePicker* QVGameImagePicker::sharedInstance() {
    // Made once and never freed.
    if (!g_instance) g_instance = new QVGameImagePicker();
    return g_instance;
}

// Does not create the picker, so destroying a listener that never picked anything leaves none
// behind.
QVGameImagePicker* QVGameImagePicker::existing() {
    return g_instance;
}

QVGameImagePicker::~QVGameImagePicker() = default;

void QVGameImagePicker::pickImageToFile(QVGameImagePickerHandler* handler, std::string path, int option) {
    mHandler = handler;
    QVGIPickImageToFile(path, option);
}

void QVGameImagePicker::pickImageToFile(QVGameImagePickerHandler* handler, std::string path) {
    pickImageToFile(handler, std::move(path), 0);
}

// ---- callback from Java ----

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameImagePicker_onQVGameImagePickerResult(JNIEnv* env, jclass,
                                                                                       jstring path) {
    QVGameImagePickerHandler* handler = QVGameImagePicker::sharedInstance()->getHandler();
    // The listener stays set after an answer, until the next pick or its own destruction.
    if (handler) handler->onQVGameImagePickerResult(kImagePicker.toStdString(env, path, "onQVGameImagePickerResult"));
}

}  // extern "C"
