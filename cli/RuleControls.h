// RuleControls: the window's rule controls, held in memory and filled from the command line.
#pragma once

#include "cli/CommandLine.h"
#include "platform/MemoryControls.h"

class VOKApplication;

/// Every control the engine reads, as in-memory controls connected to the engine's outlets,
/// so the command line drives the engine exactly as the window does.
class RuleControls {
public:
    /// Connects the controls to `engine`'s outlets. The engine keeps pointers to them: it must
    /// not name or preview after this object is gone.
    explicit RuleControls(VOKApplication& engine);
    RuleControls(const RuleControls&) = delete;
    RuleControls& operator=(const RuleControls&) = delete;

    /// Sets the controls to the rules of `options`, with placeholders in their engine form.
    void fill(const CliOptions& options);

    MemoryTableDataSource table;
    MemoryTextField progressSuper;
    MemoryTextField progressLine;

private:
    VOKApplication& engine_;
    MemoryTableView tableView_{&table};
    MemoryTextField sourceFolder_, prefix_, prefixStart_, prefixStep_, prefixZerosMin_;
    MemoryButton prefixZeros_, includeOriginal_, considerCase_, changeCase_, stripDiacritics_;
    MemoryPopUpButton prefixDate_, suffixDate_, theCase_, extensionPopup_, extensionCase_;
    MemoryTextField search_, replace_, trimStart_, trimEnd_;
    MemoryMatrix searchType_, extensionMatrix_;
    MemoryTextField suffix_, suffixStart_, suffixStep_, suffixZerosMin_, extension_, previewName_;
    MemoryButton suffixZeros_, stop_, updatePreview_, update_, rename_;
};
