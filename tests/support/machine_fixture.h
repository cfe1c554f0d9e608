// A fresh emulated PC for unit tests of the system code, with the program's globals reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"

class MachineTest : public ::testing::Test {
protected:
    pc::Machine machine;

    void SetUp() override;
    void TearDown() override;

    // Installs a chip from a preset name or an XX=YY list and clears the port trace.
    void install_chip(const std::string& spec);
    // Makes a fresh temporary folder drive C:, removed after the test; returns its path.
    std::string use_temp_drive();
    void set_register(uint8_t reg, uint8_t value) { machine.crtc.registers[reg] = value; }
    uint8_t reg(uint8_t r) const { return machine.crtc.registers[r]; }

    // The traced accesses since the last clear, as "out 3d4 52" / "in 3d5 a7" lines.
    std::vector<std::string> trace() const;
    void clear_trace() { machine.port_trace.clear(); }

private:
    std::string temp_drive_;
};

#include "platform/host/native_machine.h"
