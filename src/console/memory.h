// Free memory: the memory the system reports available (MemAvailable), in bytes.
#pragma once

long long AvailableMemoryBytes();
