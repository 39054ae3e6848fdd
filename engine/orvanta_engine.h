// The reduction engine, for its front ends: the settings, the rules that keep
// lines, the run and what it gives back.
#pragma once

#include "line_rule.h"
#include "reduce_parameters.h"
#include "reduce_result.h"
#include "reduce_run.h"
#include "wide_encoding.h"
