// The viewer's answers to the test probe's script lines and its state dump.
#pragma once
#include "platform/winui/probe.h"

winui::ProbeHost& PelixProbeHost();
