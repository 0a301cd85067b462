#include "engine/solve_work.h"

TSolveWork solve_work;
