// FuzzEngine: the renaming engine of the harnesses that name items, made once per process.
#pragma once

class VOKApplication;

/// The engine on the bundle the build assembles beside the harnesses (the project's scripts
/// and its "ui" strings table), with every rule off; made on first use.
VOKApplication& fuzzEngine();
