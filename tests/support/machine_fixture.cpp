/*
 * Fixture methods for machine tests. SetUp loads the native program as DOS would and turns on port
 * tracing; install_chip and use_temp_drive prepare the chip and drive C:; TearDown detaches the
 * native machine and deletes the temporary drive.
 */
#include "tests/support/machine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/chip_presets.h"
#include "host/launcher.h"
#include "platform/host/native_machine.h"
#include "tests/support/files.h"

void MachineTest::SetUp()
{
    // Loaded as DOS loads the native program, so that it has its block of memory.
    host::load_native_program(machine, "C:\\VRATESET.EXE", "");
    machine.trace_ports = true;
}

void MachineTest::TearDown()
{
    native::attach(nullptr);
    if (!temp_drive_.empty())
        remove_tree(temp_drive_);
}

std::string MachineTest::use_temp_drive()
{
    char name[] = "/tmp/vrateset-drive-XXXXXX";
    // On failure the test is marked failed but goes on, with the unchanged template name as the
    // drive.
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
    // Cleared so that trace() holds only the accesses made after the chip is in place.
    clear_trace();
}

std::vector<std::string> MachineTest::trace() const
{
    std::vector<std::string> lines;
    char line[32];
    for (const pc::PortAccess& a : machine.port_trace) {
        // A 32-byte line holds any direction, port and value.
        std::snprintf(line, sizeof line, "%s %x %02x", a.write ? "out" : "in", a.port, a.value);
        lines.push_back(line);
    }
    return lines;
}
