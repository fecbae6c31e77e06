#pragma once

// An empty base the connection component is reached through.
class SocketBase {
public:
    virtual ~SocketBase() = default;
};
