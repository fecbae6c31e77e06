#pragma once

#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"

// Stateless text helpers: the 32-bit hash (the chat user id and the costume
// key) and the chat's text handling. Texts are UTF-8 byte strings; a "code
// point" is one UTF-8 sequence, counted by its lead byte.
class StringUtil {
public:
    static int GetHashCode(const std::string& text);
    // Drops every byte that occurs in `chars`, wherever it stands.
    static std::string TrimString(const std::string& text, const std::string& chars);
    static int GetStringCount(const std::string& text);
    // Keeps the first n - 1 code points and appends the suffix when that part
    // is not empty.
    static std::string TruncateString(const std::string& text, int n, const std::string& suffix);
    // Puts ch after the first n - 1 code points and after every further n - 1.
    static std::string InsertChar(const std::string& text, int n, char ch);
    // Copies the next token after `start` (-1 means 0) into the buffer.
    // Returns the position after the token, or -1 when nothing moved or the
    // position reached `size`; on -1 at the bound the buffer is left
    // unterminated.
    static int ExtractToken(const std::string& text, const std::string& delimiters, char* buffer, int size,
                            int start);
    static int ExtractToken(const std::wstring& text, const std::wstring& delimiters, wchar_t* buffer, int size,
                            int start);
    static bool Split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list);
    static bool Split(const std::wstring& text, const std::wstring& delimiters, std::vector<std::wstring>& list);
    // "255 128 0" (separated by any of " .,/") to a colour; black with fewer
    // than three parts.
    static engine::Color3B GetColorByString(const std::string& text);
    static std::string OnFilterByWhiteList(const std::string& text);
    static engine::String* UTF8toACP(const char* text);
    static engine::String* ACPtoUTF8(const char* text);
};
