#pragma once
// quv::DescriptionTokens: reads engine data kept in the text descriptions of
// model nodes. The data is lines of tab-separated fields; empty lines and
// lines whose first character is '#' are skipped (a '#' after blanks is data).
// Lines may end in LF, CR LF or CR, and the last one may have no end. The
// fields of the current line are the vector itself; nextToken hands them out
// in order with a caller's default once they run out.

#include <iosfwd>
#include <string>
#include <vector>

namespace quv {

class DescriptionTokens : public std::vector<std::string>
{
public:
    // Reads from the stream, which must outlive the reader; no line read yet.
    explicit DescriptionTokens(std::istream& input);
    virtual ~DescriptionTokens();

    // Reads the next data line into the fields; false, with no fields, when
    // the stream ended or failed before one was found.
    bool nextLine();
    // The next field of the line, or the default once the line's fields are
    // used up (asking again then gives the default again).
    std::string nextToken(const std::string& defaultValue = std::string());
    // The next field read as a whole integer (quv::toInt: decimal, 0x hex,
    // leading-0 octal); the default when none is left or it does not convert.
    int nextInt(int defaultValue);
    // The next field read as a whole float (quv::toFloat); the default when
    // none is left or it does not convert.
    float nextFloat(float defaultValue);

    std::istream& stream;
    unsigned readIndex = 0;
};

} // namespace quv
