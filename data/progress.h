#pragma once

// Long work (a large register, bulk charges, documents for many garages, imports) tells how
// far it got and learns whether the person asked it to stop. Logic takes a Progress&;
// windows pass one that shows a progress dialog, tests and tools pass NoProgress.
class Progress {
  public:
    virtual ~Progress() = default;
    // Steps expected; 0 when not known in advance.
    virtual void setTotal(int total) = 0;
    // Steps done so far. Cheap enough to call for every row.
    virtual void setDone(int done) = 0;
    // Whether the person asked to stop; work that may stop between items checks it.
    virtual bool cancelled() const = 0;
};

class NoProgress : public Progress {
  public:
    void setTotal(int) override {}
    void setDone(int) override {}
    bool cancelled() const override { return false; }
};
