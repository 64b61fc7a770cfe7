// SipHash-1-3 (placeholder until the asset table lands).
