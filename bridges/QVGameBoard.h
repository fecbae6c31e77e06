#pragma once

// Listener of the notice-board page.
class QVGameBoardHandler {
public:
    virtual void onBoardViewClose() = 0;

protected:
    ~QVGameBoardHandler() = default;
};

// The maker's notice-board page over the game ("kr/co/quenvale/QVGameBoard").
class QVGameBoard {
public:
    static QVGameBoard* sharedInstance();
    virtual ~QVGameBoard();

    // Replaces the listener; null drops the page's close.
    void setHandlerImpl(QVGameBoardHandler* handler) { mHandler = handler; }
    QVGameBoardHandler* getHandler() const { return mHandler; }

    // A null text4, text6, userTitle or pictureUrl is sent as ""; the first
    // three go as they are.
    void showBoardPage(const char* boardId, const char* boardKey, const char* title, const char* text4, bool write,
                       const char* text6, const char* userTitle, const char* pictureUrl);
    void close();

    void onBoardViewClose();

private:
    QVGameBoard() = default;
    QVGameBoardHandler* mHandler = nullptr;
};
