#ifndef PONTREL_TESTMAIN_H
#define PONTREL_TESTMAIN_H

// The main function of every test program. The tests write, remove and run
// things in the home they are given, under /opt and in /sys/class/net; started
// by hand, that home would be the operator's own. So a test program refuses to
// start unless tests/harness/isolate.sh made its surroundings:
//
//   PONTREL_TEST_MAIN(TestClass)                    a QGuiApplication
//   PONTREL_TEST_GUILESS_MAIN(TestClass)            a QCoreApplication
//   PONTREL_NAMESPACE_TEST_MAIN(TestClass)          these two also want the
//   PONTREL_NAMESPACE_TEST_GUILESS_MAIN(TestClass)  mount namespace (--namespace)
//
// A program with a main of its own calls TestHarness::requireIsolation first.
//
// PONTREL_CTEST_HINT (set by tests/CMakeLists.txt) names the ctest entries
// that run the program.

#include <QTest>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#ifndef PONTREL_CTEST_HINT
#define PONTREL_CTEST_HINT ""
#endif

namespace TestHarness {

enum class Needs { OwnHome, MountNamespace };

inline std::string env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The path with every link resolved; empty where it does not exist.
inline std::string realPath(const std::string &path)
{
    char resolved[PATH_MAX];
    return !path.empty() && ::realpath(path.c_str(), resolved) ? resolved : "";
}

inline bool inside(const std::string &path, const std::string &root)
{
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

inline bool sameFile(const char *a, const char *b)
{
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Why these surroundings are not the harness's; empty when they are. Any
// environment could name a folder: the marker that isolate.sh exports must
// also be the content of the file it left in that folder.
inline std::string whyNotIsolated(Needs needs)
{
    const std::string marker = env("PONTREL_TEST_ISOLATED");
    const std::string root = realPath(env("PONTREL_TEST_ROOT"));
    if (marker.empty() || root.empty())
        return "it was not started by tests/harness/isolate.sh";
    std::ifstream file(root + "/.isolated");
    if (std::string(std::istreambuf_iterator<char>(file), {}) != marker)
        return "PONTREL_TEST_ROOT is not a test folder made by isolate.sh";
    const std::string home = realPath(env("HOME"));
    if (!inside(home, root))
        return "HOME lies outside the test folder";
    const passwd *user = ::getpwuid(::getuid());
    if (user && realPath(user->pw_dir) == home)
        return "HOME is the user's own home";
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        if (!env(name).empty() && !inside(realPath(env(name)), root))
            return std::string(name) + " lies outside the test folder";
    if (needs == Needs::MountNamespace) {
        struct statfs opt;
        if (env("PONTREL_TEST_NAMESPACE") != marker || ::statfs("/opt", &opt) != 0 ||
            opt.f_type != TMPFS_MAGIC ||
            !sameFile("/sys/class/net", env("PONTREL_TEST_NETDIR").c_str()))
            return "it is not in the mount namespace of isolate.sh --namespace, with /opt "
                   "and /sys/class/net of its own";
    }
    return {};
}

// Ends the program, touching nothing, unless isolate.sh made its surroundings.
inline void requireIsolation(const char *program, Needs needs)
{
    const std::string why = whyNotIsolated(needs);
    if (why.empty())
        return;
    const char *slash = std::strrchr(program, '/');
    const std::string hint = PONTREL_CTEST_HINT;
    std::fprintf(stderr,
                 "%s: refusing to run: %s.\n"
                 "It writes and removes files in its home and runs programs, so it runs only "
                 "through ctest, which gives it a home of its own. In the build folder:\n"
                 "    ctest -R %s\n",
                 slash ? slash + 1 : program, why.c_str(),
                 hint.empty() ? "NAME    (ctest -N lists the names)" : hint.c_str());
    std::exit(2);
}

} // namespace TestHarness

#define PONTREL_TEST_GUI_MAIN_(TestObject, needs)                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestHarness::requireIsolation(argv[0], TestHarness::Needs::needs);                         \
        QTEST_MAIN_IMPL(TestObject)                                                                \
    }

#define PONTREL_TEST_GUILESS_MAIN_(TestObject, needs)                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestHarness::requireIsolation(argv[0], TestHarness::Needs::needs);                         \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        QCoreApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define PONTREL_TEST_MAIN(TestObject) PONTREL_TEST_GUI_MAIN_(TestObject, OwnHome)
#define PONTREL_TEST_GUILESS_MAIN(TestObject) PONTREL_TEST_GUILESS_MAIN_(TestObject, OwnHome)
#define PONTREL_NAMESPACE_TEST_MAIN(TestObject) PONTREL_TEST_GUI_MAIN_(TestObject, MountNamespace)
#define PONTREL_NAMESPACE_TEST_GUILESS_MAIN(TestObject)                                            \
    PONTREL_TEST_GUILESS_MAIN_(TestObject, MountNamespace)

#endif
