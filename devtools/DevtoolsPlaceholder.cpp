// The developer tools: the single-stage runner.
