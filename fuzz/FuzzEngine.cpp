/*
 * Makes one engine per process on first call, over a static bundle that outlives it.
 */
#include "fuzz/FuzzEngine.h"

#include "engine/VOKApplication.h"
#include "platform/Bundle.h"

VOKApplication& fuzzEngine()
{
    static const Bundle bundle(QStringLiteral(NOMINEX_FUZZ_BUNDLE));
    static VOKApplication engine(bundle);
    return engine;
}
