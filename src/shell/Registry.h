#pragma once

// The menu command that takes the program's entries out of the settings store again.
void removeRegistryEntries();
