/*
 * Supplies an empty zoom callback, so a listener must implement only scrolling.
 */
#include "NoloScrollViewDelegate.h"

NoloScrollViewDelegate::~NoloScrollViewDelegate() = default;

void NoloScrollViewDelegate::scrollViewDidZoom(NoloScrollView*) {}
