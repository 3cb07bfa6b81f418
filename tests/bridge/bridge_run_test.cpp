// Runs scripts through the runner stand-in (quvrun) and the bridge's test
// host, one process per run, without a display: exit codes, argument
// errors, the message forms, and the bridge's start-up texts.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using quvtest::ChildProcess;
using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const std::string kQuvrun = ScriptRun::buildFile("bin/quvrun");
const std::string kHost = QUV_BRIDGE_HOST;
const std::string kBox = ScriptRun::buildFile("samples/box.osgt");

std::string banner(const std::string& scriptFileName)
{
    const std::string stars(78, '*');
    return stars + "\n** Loading " + scriptFileName + "\n" + stars + "\n";
}

struct ExtraFile
{
    std::string name;
    std::string bytes;
};

// Runs program [options] script.py [arguments] without a display, with the
// script after a line importing _quvcore, beside the extra files.
ChildResult runScript(const std::string& script, const std::string& program = kQuvrun,
                      std::vector<std::string> options = {}, std::vector<std::string> arguments = {},
                      const std::vector<ExtraFile>& files = {})
{
    ScriptRun run("script.py", "import _quvcore\n" + script);
    run.program(program).options(std::move(options)).arguments(std::move(arguments)).withoutDisplay();
    for (const ExtraFile& file : files)
        run.file(file.name, file.bytes);
    return run.run();
}

struct ExitCase
{
    const char* name;
    const char* script;
    int exitCode;
    const char* stderrHolds; // "" when nothing is looked for
    bool loopRuns;           // "** Load Time:" is printed and the render loop is tried
};

TEST(BridgeRun, ExitCodes)
{
    const ExitCase cases[] = {
        {"exit 3 before go", "import sys\nsys.exit(3)\n_quvcore._ipcSend(146, 0, 0, '', 0, 0, 0, 0)\n", 3, "", false},
        {"exit without code", "sys.exit()\n", 0, "", false},
        {"raise SystemExit", "raise SystemExit(6)\n", 6, "", false},
        {"exit with text", "sys.exit('bye')\n", 1, "bye\n", false},
        {"syntax error", "x = 1\ndef broken(:\n", 1, "script.py\", line 3", true},
        {"error before go", "raise KeyError('k')\n", 1, "KeyError: 'k'", true},
        {"plain end", "x = 1\n", 0, "", true},
    };
    for (const ExitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChildResult result = runScript(c.script);
        EXPECT_TRUE(exitedWith(c.exitCode, result));
        EXPECT_EQ(0u, result.out.find(banner("script.py"))) << result.out;
        EXPECT_NE(std::string::npos, result.err.find(c.stderrHolds)) << result.err;
        // A SystemExit ends the run before any frame: no load time, no window.
        EXPECT_EQ(c.loopRuns, result.out.find("** Load Time:") != std::string::npos) << result.out;
    }
}

TEST(BridgeRun, AScriptInAFolderWithQuotesSpacesAndABackslashSeesItsOwnPath)
{
    const std::string subfolder = "q\"uo't e\xC3\xBC\\";
    ScriptRun run(subfolder + "/script.py", "import _quvcore\nprint('file', __file__)\n"
                                            "print('name', _script_name == __file__)\n"
                                            "import os\nprint('cwd', os.getcwd())\n");
    ChildResult result = run.withoutDisplay().run();
    EXPECT_TRUE(exitedWith(0, result));
    const std::string folder = run.path(subfolder);
    EXPECT_NE(std::string::npos, result.out.find("file " + folder + "/script.py\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("name True\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("cwd " + folder + "\n")) << result.out;
}

TEST(BridgeRun, TheScriptSeesItsArgumentsAndTheModulesBoundForIt)
{
    ChildResult result = runScript("print('argv', sys.argv)\n"
                                   "print('bound', quv.__name__, quvmat.__name__, quvact.__name__, sys.__name__)\n"
                                   "print('path', sys.path[0] == '', sys.path[1].endswith('/python'))\n",
                                   kQuvrun, {}, {"a", "b \xC3\xBC"});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("argv ['script.py', 'a', 'b \xC3\xBC']\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("bound quv quvmat quvact sys\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("path True True\n")) << result.out;
}

// Each case prints "label -> Type: text" or "label -> repr(result)".
const char* const kArgumentScript = R"(
S = _quvcore._ipcSend
def check(label, call):
    try:
        result = call()
    except Exception as error:
        print('%s -> %s: %s' % (label, type(error).__name__, error))
    else:
        print('%s -> %r' % (label, result))
class Index:
    def __index__(self):
        return 98
check('7 arguments', lambda: S(98, 1, 0, '', 0, 0, 0))
check('9 arguments', lambda: S(98, 1, 0, '', 0, 0, 0, 0, 0))
check('str command', lambda: S('98', 1, 0, '', 0, 0, 0, 0))
check('None param1', lambda: S(98, None, 0, '', 0, 0, 0, 0))
check('param2 2**32', lambda: S(98, 1, 4294967296, '', 0, 0, 0, 0))
check('param2 below int', lambda: S(98, 1, -2**31 - 1, '', 0, 0, 0, 0))
check('message 5', lambda: S(98, 1, 0, 5, 0, 0, 0, 0))
check('message None', lambda: S(98, 1, 0, None, 0, 0, 0, 0))
check('message surrogate', lambda: S(98, 1, 0, '\ud800', 0, 0, 0, 0))
check('x a', lambda: S(98, 1, 0, '', 'a', 0, 0, 0))
check('y a', lambda: S(98, 1, 0, '', 0, 'a', 0, 0))
check('z a', lambda: S(98, 1, 0, '', 0, 0, 'a', 0))
check('q a', lambda: S(98, 1, 0, '', 0, 0, 0, 'a'))
check('command 406', lambda: S(406, 0, 0, '', 0, 0, 0, 0))
check('command -1', lambda: S(-1, 0, 0, '', 0, 0, 0, 0))
check('command 2**31', lambda: S(2**31, 0, 0, '', 0, 0, 0, 0))
check('command nan', lambda: S(float('nan'), 0, 0, '', 0, 0, 0, 0))
check('float command', lambda: S(98.9, 1, 0, '', 0, 0, 0, 0))
check('index and bool', lambda: S(Index(), True, 0, b'', 0, 0, 0, 0))
check('every slot built', lambda: S(278, 98765, 0, '', 0, 0, 0, 0))
check('ex one argument', lambda: _quvcore._ipcSendEx(1))
check('ex str command', lambda: _quvcore._ipcSendEx('1', ()))
check('ex 12', lambda: _quvcore._ipcSendEx(12, ()))
check('go without display', lambda: S(146, 0, 0, '', 0, 0, 0, 0))
)";

TEST(BridgeRun, ArgumentErrorsRaiseTheirExactTexts)
{
    ChildResult result = runScript(kArgumentScript);
    EXPECT_TRUE(exitedWith(0, result));
    const char* const expected[] = {
        "7 arguments -> TypeError: Function only accepts 8 arguments",
        "9 arguments -> TypeError: Function only accepts 8 arguments",
        "str command -> TypeError: command must be an int",
        "None param1 -> TypeError: param1 must be an int",
        "param2 2**32 -> TypeError: param2 must be an int",
        "param2 below int -> TypeError: param2 must be an int",
        "message 5 -> TypeError: message must be a string",
        "message None -> TypeError: message must be a string",
        "message surrogate -> ValueError: Unicode message cannot be encoded to UTF-8",
        "x a -> TypeError: x must be a float",
        "y a -> TypeError: y must be a float",
        "z a -> TypeError: z must be a float",
        "q a -> TypeError: q must be a float",
        "command 406 -> ValueError: Invalid command ID",
        "command -1 -> ValueError: Invalid command ID",
        "command 2**31 -> TypeError: command must be an int",
        "command nan -> TypeError: command must be an int",
        "float command -> None",
        "index and bool -> None",
        "every slot built -> None",
        "ex one argument -> TypeError: Function only accepts 2 arguments",
        "ex str command -> TypeError: command must be an int",
        "ex 12 -> None",
        "go without display -> RuntimeError: Failed to initialize graphics window",
    };
    for (const char* line : expected)
        EXPECT_NE(std::string::npos, result.out.find(std::string(line) + "\n")) << line << "\n" << result.out;
}

TEST(BridgeRun, MessagesReachTheEngineAsTheirBytes)
{
    ChildResult result =
        runScript("S = _quvcore._ipcSend\n"
                  "print('previous', S(98, 0, 4294967295, '', 0, 0, 0, 0))\n"
                  "for message in ['str \\u00fc\\udcfe\\n', b'bytes \\xff\\n', bytearray(b'bytearray\\n'),\n"
                  "                memoryview(b'memoryview\\n'), '']:\n"
                  "    S(87, 0, 0, message, 0, 0, 0, 0)\n");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("previous 3\n")) << result.out;
    // 4294967295 reaches the handler as -1.
    EXPECT_NE(std::string::npos, result.err.find("** ERROR: Invalid log level: -1\n")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("str \xC3\xBC\xFE\nbytes \xFF\nbytearray\nmemoryview\n")) << result.err;
}

TEST(BridgeRun, TextOfEveryKindReachesTheEngineAsItsUtf8)
{
    // Plain ASCII text is handed over in place, other text is encoded first:
    // the handler must get the same bytes and length either way.
    ChildResult result = runScript("S = _quvcore._ipcSend\n"
                                   "class Text(str): pass\n"
                                   "for message in ['ascii\\n', Text('subclass\\n'), Text('subclass \\u00fc\\n'),\n"
                                   "                'x' * 100 + '\\n']:\n"
                                   "    S(87, 0, 0, message, 0, 0, 0, 0)\n"
                                   "text = open(sys.argv[1]).read()\n"
                                   "for name, model in [('ascii', text), ('subclass', Text(text))]:\n"
                                   "    S(325, 0, 0, 'box.osgt', 0, 0, 0, 0)\n"
                                   "    print('loaded from', name, S(384, 0, -1, model, 1, 0, 0, 0) >= 0)\n",
                                   kQuvrun, {}, {kBox});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos,
              result.err.find("ascii\nsubclass\nsubclass \xC3\xBC\n" + std::string(100, 'x') + "\n"))
        << result.err;
    EXPECT_NE(std::string::npos, result.out.find("loaded from ascii True\nloaded from subclass True\n"))
        << result.out << result.err;
}

TEST(BridgeRun, BothFunctionsRefuseKeywordArguments)
{
    ChildResult result = runScript("for call in [lambda: _quvcore._ipcSend(98, 1, 0, '', 0, 0, 0, q=0),\n"
                                   "             lambda: _quvcore._ipcSendEx(12, arguments=())]:\n"
                                   "    try:\n"
                                   "        call()\n"
                                   "    except TypeError as error:\n"
                                   "        print(error)\n");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_EQ(banner("script.py") + "_ipcSend() takes no keyword arguments\n"
                                    "_ipcSendEx() takes no keyword arguments\n",
              result.out.substr(0, result.out.find("** Load Time:")))
        << result.out;
}

TEST(BridgeRun, AModelLoadsFromBytesAfterItsNameWasPushed)
{
    ChildResult result = runScript("S = _quvcore._ipcSend\n"
                                   "data = open(sys.argv[1], 'rb').read()\n"
                                   "S(325, 0, 0, 'box.osgt', 0, 0, 0, 0)\n"
                                   "S(393, 0, 0, 'copy.osgt', 0, 0, 0, 0)\n"
                                   "first = S(384, 0, -1, data, 1, 0, 0, 0)\n"
                                   "second = S(384, 0, -1, bytearray(data), 1, 0, 0, 0)\n"
                                   "print('loaded', first >= 0, second >= 0, first != second)\n"
                                   "print('empty queue', S(384, 0, -1, data, 1, 0, 0, 0))\n",
                                   kQuvrun, {}, {kBox});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("loaded True True True\n")) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("empty queue None\n")) << result.out;
}

TEST(BridgeRun, ASystemExitWhereTheBridgePrintsErrorsEndsTheRunWithItsCode)
{
    // The bridge builds intersection objects itself; a SystemExit raised there
    // must not end the process inside the engine.
    ChildResult result = runScript("def leave(self, *args):\n"
                                   "    raise SystemExit(7)\n"
                                   "quv.Intersect.__init__ = leave\n"
                                   "print('hit', _quvcore._ipcSend(131, 0, 0, '', 0, 0, 1, 1))\n"
                                   "print('still running')\n");
    EXPECT_TRUE(exitedWith(7, result));
    EXPECT_NE(std::string::npos, result.out.find("hit None\nstill running\n")) << result.out;
}

TEST(BridgeRun, TheHostRefusesOtherVersionsAndAMissingScript)
{
    for (const char* version : {"5.4.0", "5.40", "5.3", ""})
    {
        SCOPED_TRACE(version);
        ChildResult result = runScript("print('ran')\n", kHost, {"--version", version});
        EXPECT_TRUE(exitedWith(1, result));
        EXPECT_EQ("** ERROR: DLL mismatch\n", result.err);
        EXPECT_EQ("", result.out);
    }
    quvtest::TempDir output;
    ChildProcess child(kHost, {});
    ChildResult result = ChildProcess::run(child, output.path());
    EXPECT_TRUE(exitedWith(1, result));
    EXPECT_EQ("** ERROR: Invalid argument, usage: winquv.exe <filename>\n", result.err);
}

TEST(BridgeRun, LoadOnlyReturnsBeforeTheScriptWithPythonUsableUntilCleanup)
{
    ChildResult result = runScript("print('the script ran')\n", kHost,
                                   {"--flags", "0x80", "--after", "print('after', quv.QuvNode._GetObject(3).id)",
                                    "--quit-thread"});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("the script ran")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("after 3\n")) << result.out;
}

TEST(BridgeRun, APublishedRunKeepsOnlyTheInstallationsAndTheInterpretersPaths)
{
    ChildResult result = runScript("import os\n"
                                   "absolute = [p for p in sys.path if os.path.isabs(p)]\n"
                                   "print('kept', all(p.startswith(sys.base_prefix + '/lib') or '/python' in p\n"
                                   "                  for p in absolute), len(absolute) > 0)\n"
                                   "print('bytecode', sys.dont_write_bytecode)\n",
                                   kHost, {"--flags", "0x4"});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("kept True True\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("bytecode True\n")) << result.out;
}

TEST(BridgeRun, ACaptureRunRecordsTheFilesTheScriptReads)
{
    ChildResult result = runScript("open('data.txt').close()\n"
                                   "open('written.txt', 'w').close()\n"
                                   "open('data.txt', mode='a').close()\n"
                                   "print('captured', [p.split('/')[-1] for p in quv.res.files])\n",
                                   kHost, {"--flags", "0x2"}, {}, {{"data.txt", "x"}});
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("captured ['data.txt']\n")) << result.out;
}

} // namespace
