#pragma once
#include <functional>
#include <optional>
#include "core/outcome.h"
#include "core/prompter.h"
#include "core/rights.h"

class UnitOfWork;
struct Session;

inline constexpr char kConfirmDelete[] = "Вы действительно хотите удалить запись?";

// What a command that may change the database ends with: the message to show, and whether
// the window must re-read its lists.
struct Change {
    Outcome outcome;
    bool changed = false;
};

// Every "Удалить" of a list: the right at its change level first, then a focused row
// (none: nothing happens), then "Вы действительно хотите удалить запись?" (only Yes goes
// on), then remove(uow, key) in one unit of work. A failure leaves the database as it was
// and comes back as its message. Lists whose question offers OK and Cancel say so.
Change confirmedDelete(Session& session, Right right, std::optional<int> focused,
                       const std::function<void(UnitOfWork&, int)>& remove,
                       Prompter::Buttons buttons = Prompter::Buttons::YesNo);
