#pragma once

// Ids of the native message boxes. Tags are matched per listener, so the
// editor's ids may repeat the others'.
enum MsgBoxId {
    MSGBOX_EXIT = 1000,
    MSGBOX_REVIEW_ON_EXIT = 1001,
    // The main menu's costume purchase confirmation.
    MSGBOX_COSTUME_PURCHASE = 948,
    // The diamond mine's quit question.
    MSGBOX_MINE_QUIT = 1001,

    // The editor screen's boxes.
    MSGBOX_EDITOR_NOTICE = 0,
    MSGBOX_CELL_VALUE_INPUT = 1001,
    MSGBOX_ROCKET_FACTOR_INPUT = 1002,

    // The editor's map files.
    MSGBOX_FILE_NOTICE = 1000,
    MSGBOX_RENAME_INPUT = 1010,
    MSGBOX_SAVE_INPUT = 1011,
    MSGBOX_SAVE_EMPTY_NAME = 1012,
    MSGBOX_RENAME_OVERWRITE = 1020,
    MSGBOX_SAVE_OVERWRITE = 1021,
};
