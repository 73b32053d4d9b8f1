#pragma once
// Marks a string field to be edited with a picker of the project's tags. Only a development editor's
// inspector reads it; the running game has no use for it.

struct TagSelectorAttribute {
    bool UseDefaultTagFieldDrawer = false;
};
