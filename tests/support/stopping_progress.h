#pragma once
#include "data/progress.h"

// The end of the program between two garages of a bulk run, as at a power cut: nothing after
// it runs, so the run's record stays open.
struct ProgramDied {};

// A bulk run's progress that ends the "program" (throws ProgramDied) once the garage `after`
// is done; or, with cancel, asks to stop there as the person's Cancel does.
class StoppingProgress : public Progress {
  public:
    int after = 0;
    bool cancel = false;
    void setTotal(int) override {}
    void setDone(int done) override {
        done_ = done;
        if (!cancel && done == after)
            throw ProgramDied{};
    }
    bool cancelled() const override { return cancel && done_ >= after; }

  private:
    int done_ = 0;
};
