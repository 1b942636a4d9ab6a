%ESSEST  Robust estimate of the essential matrix of two calibrated views.
