/*
 * Runs expat over a whole document in memory and forwards its events to a SaxDelegate. init has to
 * accept an encoding before parse will do anything. Each parse makes and frees its own expat
 * parser, so one object can read several documents in turn, and error_ describes the latest
 * failure.
 */
#include "engine/platform/SaxParser.h"

#include <expat.h>

#include <climits>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// user is the delegate given to XML_SetUserData. atts alternates names and values and ends with a
// null pointer.
void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    static_cast<SaxDelegate*>(user)->startElement(name, atts);
}

void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<SaxDelegate*>(user)->endElement(name); }

void XMLCALL onText(void* user, const XML_Char* s, int len) { static_cast<SaxDelegate*>(user)->textHandler(s, len); }

}  // namespace

bool SaxParser::init(const char* encoding) {
    static const char* const kKnown[] = {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
    // Cleared first, so a refused encoding also undoes an earlier successful init. The comparison
    // is exact: "utf-8" is refused.
    ready_ = false;
    if (!encoding) return false;
    for (const char* known : kKnown) {
        if (std::string(known) == encoding) {
            encoding_ = encoding;
            ready_ = true;
        }
    }
    return ready_;
}

bool SaxParser::parse(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) {
        error_ = "cannot read " + path;
        return false;
    }
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool SaxParser::parse(const char* data, std::size_t length) {
    error_.clear();
    if (!ready_) {
        error_ = "parser not initialised";
        return false;
    }
    // XML_Parse takes its length as an int, so a larger size would not survive the cast.
    if (length > static_cast<std::size_t>(INT_MAX)) {
        error_ = "document too large";
        return false;
    }
    XML_Parser parser = XML_ParserCreate(encoding_.c_str());
    if (!parser) {
        error_ = "cannot create parser";
        return false;
    }
    // No external entity or DTD is ever fetched: there is no handler for
    // them, and parameter entities stay unparsed. (Expat itself bounds the
    // expansion of internal entities.)
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Without a delegate the document is still checked for being well formed.
    if (delegate_) {
        XML_SetUserData(parser, delegate_);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
    }
    // XML_TRUE marks this as the last piece, so an unclosed element or an empty document is an
    // error.
    bool ok = XML_Parse(parser, data ? data : "", static_cast<int>(length), XML_TRUE) == XML_STATUS_OK;
    if (!ok) {
        // The code and line number live in the expat parser, so they are read before it is freed.
        error_ = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                 std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return ok;
}

}  // namespace engine
