#include "tui/model.h"
