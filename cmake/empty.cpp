// Placeholder source for a library whose folder is still empty.
