// Platform library.
