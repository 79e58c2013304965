// The proposal code once more, built without the 32-byte path, under a name
// of its own, so that both paths can be held against each other on a
// processor that would always take the wide one.
#define ZARBEL_NO_WIDE_SIMD
#define zarbel zarbel_narrow
#include "core/site_proposal.cpp"  // NOLINT: compiled here on purpose
#include "core/text.cpp"           // NOLINT
