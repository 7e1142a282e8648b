# Fake ECU sources are added here.
