"""Stand-in of the script-side module quvmat: empty."""
