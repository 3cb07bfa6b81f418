#pragma once
// The steps of a stage file: every entry of the file (models, texts, avatars,
// screen widgets, world settings) read into a list of calls on the module quv
// and on variables of the script's __main__. Texts of the file travel only as
// values of these calls, never as script text, so nothing in a file can
// change what runs. Reading needs no interpreter (StageFile.cpp runs the steps).

#include "platform/xml/Markup.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuvPython {

struct StageCall;

// One argument of a staged call.
struct StageValue
{
    enum Kind
    {
        TEXT,     // text: a str made from the UTF-8 bytes
        FLOAT,    // number: a float
        INT,      // integer: an int
        QUV_NAME, // text: the attribute of the module quv, looked up when the step runs
        CALL,     // call: the result of a nested call made when the step runs
    };
    Kind kind = INT;
    std::string text;
    double number = 0.0;
    long long integer = 0;
    std::shared_ptr<const StageCall> call;
};

// object.member(arguments..., keyword=value...): object is "quv" (the module)
// or the name of a variable of __main__; member is an attribute path
// ("addChild", "mouse.setScale", "mouse" calls quv.mouse itself).
struct StageCall
{
    std::string object;
    std::string member;
    std::vector<StageValue> arguments;
    std::vector<std::pair<std::string, StageValue>> keywords;
};

// One step: a call whose result, when `variable` is set, becomes that
// variable of __main__; or (bind) __main__.<name> set to __main__.<variable>,
// for a name the runner accepts as an identifier that is no keyword.
struct StageStep
{
    bool bind = false;
    StageCall call;
    std::string variable;
    std::string name;
};

// The steps of a stage document in the order they run; none when it has no
// STAGE element.
std::vector<StageStep> ReadStageSteps(const quv::Markup& document);

// The step as a line of script text, for reading and comparing steps
// ("_child_ = quv.addChild('box.osgb')", "box = _child_"); texts are quoted
// with non-printable bytes, quotes and backslashes escaped.
std::string DescribeStageStep(const StageStep& step);

// A stage message: the escapes of a byte-string literal (\\ \' \" \a \b \f
// \n \r \t \v, \ooo and \xhh below 0x80) replaced by their byte; any other
// backslash stays as it is.
std::string UnescapeStageText(const std::string& text);

} // namespace QuvPython
