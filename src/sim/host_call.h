// The recording of host calls inside the simulated host's own member functions (only its .cpp
// files include this).
#pragma once

#include "sim/call_text.h"

// Records the enclosing call on a host object, building the text only when recorded.
#define FL_HOST_CALL(object, ...) \
  if (record_calls_) log_call(object, __func__, call_args(__VA_ARGS__))
// A host call worth seeing: recorded as above, and always counted and written as a "host" line.
#define FL_HOST_SEEN(object, ...)    \
  FL_HOST_CALL(object, __VA_ARGS__); \
  host_call(__func__ __VA_OPT__(, ) __VA_ARGS__)
