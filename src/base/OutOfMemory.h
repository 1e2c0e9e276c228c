#pragma once

// Tells the user that an allocation failed ("Out of Memory !!!", and a second
// text when showing the first fails). The caller then goes on without the
// memory: a factory answers null, a string stays empty. A report asked for
// while one is already being shown on this thread is dropped, so a failure
// inside the report cannot recurse.
void ReportOutOfMemory();
