// How a solve ends, and what a certificate proves.
#pragma once

enum class TOutcome { pending, optimum, infeasible, unbounded };
