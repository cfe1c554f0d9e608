// The Linux program's host options, before the DOS arguments.
#include <gtest/gtest.h>

#include "host/options.h"

// The host options are read from the start of the command line up to the first word that is not
// one, and every word from there on goes to DOS as it stands.
TEST(HostOptions, OptionsComeBeforeTheDosArguments)
{
    // The program's name fills argv[0], and the other pointers point into the by-value words,
    // which live until the parse returns.
    auto parse = [](std::vector<std::string> words, host::HostOptions& o, std::string& error) {
        std::vector<char*> argv = {const_cast<char*>("vrateset")};
        for (auto& w : words)
            argv.push_back(w.data());
        return host::parse_host_options(int(argv.size()), argv.data(), o, error);
    };
    host::HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--machine=/m", "--chip=family2", "800", "--boot"}, o, error));
    EXPECT_EQ(o.machine_dir, "/m");
    EXPECT_EQ(o.chip, "family2");
    EXPECT_FALSE(o.boot) << "after the first DOS argument nothing is a host option";
    EXPECT_EQ(o.dos_args, (std::vector<std::string>{"800", "--boot"}));

    host::HostOptions o2;
    // A lone "--" ends the host options and is not itself passed on to DOS.
    ASSERT_TRUE(parse({"--", "--x"}, o2, error));
    EXPECT_EQ(o2.dos_args, std::vector<std::string>{"--x"});

    for (std::vector<std::string> bad : {std::vector<std::string>{"--frob"}, {"--machine="}, {"--machine"},
                                         {"--chip="}, {"--com="}, {"--boot", "800", "3"},
                                         // CONFIG is a CONFIG.SYS menu block's name, for a boot
                                         {"--config=WORK"}, {"--boot", "--config="}, {"--boot", "--config=A B"},
                                         {"--boot", "--config=A=B"}, {"--boot", "--config=%X%"}}) {
        host::HostOptions o3;
        // Each bad line gets fresh options and must fail, and its last word names it in the
        // failure message.
        EXPECT_FALSE(parse(bad, o3, error)) << bad.back();
    }
    host::HostOptions o4;
    ASSERT_TRUE(parse({"--boot", "--config=Games_2"}, o4, error)) << error;
    EXPECT_EQ(o4.config, "Games_2");
}
