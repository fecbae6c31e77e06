#pragma once

#include "engine/platform/Jni.h"

// The result of a bridge's lookup (environment, class reference, static method
// id); lives on the stack of one call. Every bridge file binds the engine's
// lookup to its class path and log tag as a file-local findJavaStaticMethod,
// then makes the call through engine::JniCall, which releases what it made.
using JavaMethodInfo = engine::JniMethodInfo;
