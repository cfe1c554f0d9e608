#include "tests/support/machine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/chip_presets.h"
#include "platform/host/host_machine.h"
#include "vrateset/globals.h"

namespace {

// The built-in availability matrix as loaded, taken before any test changes it.
struct BuiltIn {
    uint16_t available[RESOLUTIONS][RATE_SLOTS];
    BuiltIn() { std::memcpy(available, AvailableRefresh, sizeof available); }
};
const BuiltIn built_in;

}  // namespace

void reset_program_globals()
{
    std::memset(pname, 0, sizeof pname);
    ChipID = 0;
    AutoexecFailed = 0;
    SecondReg = 0;
    CHIP = 5;
    R525b = Reg52 = Reg5b = 0;
    Set640 = Set800 = Set1024 = Set1280 = 0;
    i640 = i800 = i1024 = i1280 = 0;
    std::memcpy(AvailableRefresh, built_in.available, sizeof AvailableRefresh);
    std::memset(ButtonState, 0, sizeof ButtonState);
    std::memset(setting, 0, sizeof setting);
    std::memset(&in, 0, sizeof in);
    std::memset(&out, 0, sizeof out);
    std::memset(&sav, 0, sizeof sav);
    std::memset(&seg, 0, sizeof seg);
}

void MachineTest::SetUp()
{
    reset_program_globals();
    host::attach(&machine);
    machine.trace_ports = true;
}

void MachineTest::TearDown()
{
    host::attach(nullptr);
    if (!temp_drive_.empty())
        std::system(("chmod -R u+w " + temp_drive_ + " 2>/dev/null; rm -rf " + temp_drive_).c_str());
}

std::string MachineTest::use_temp_drive()
{
    char name[] = "/tmp/vrateset-drive-XXXXXX";
    if (mkdtemp(name) == nullptr)
        ADD_FAILURE() << "cannot make a temporary folder";
    temp_drive_ = name;
    machine.drive_c = pc::DosDrive(temp_drive_);
    return temp_drive_;
}

void MachineTest::install_chip(const std::string& spec)
{
    pc::RegisterImage image{};
    std::string error;
    ASSERT_TRUE(host::parse_chip_spec(spec, image, error)) << error;
    machine.crtc.install(image);
    clear_trace();
}

std::vector<std::string> MachineTest::trace() const
{
    std::vector<std::string> lines;
    char line[32];
    for (const pc::PortAccess& a : machine.port_trace) {
        std::snprintf(line, sizeof line, "%s %x %02x", a.write ? "out" : "in", a.port, a.value);
        lines.push_back(line);
    }
    return lines;
}
