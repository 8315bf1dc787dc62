#include "registry_store.h"

// Stub until the SQLite store lands.
