#pragma once

// Ids of the native message boxes.
enum MsgBoxId {
    MSGBOX_EXIT = 1000,
    MSGBOX_REVIEW_ON_EXIT = 1001,
};
