#include "pending/pending.h"
#include "pending_trace.h"




