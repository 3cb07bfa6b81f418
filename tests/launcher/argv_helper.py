"""Imported by argv.py."""

EXIT_CODE = 4
