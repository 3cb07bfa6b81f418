"""Stand-in of the script-side module quvact: empty."""
