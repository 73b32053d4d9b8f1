// An empty unit for a library layer that has no sources of its own yet.
